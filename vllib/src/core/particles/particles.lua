-- particles.lua: the vocabulary of particle scripts. Arithmetic on particle
-- values builds command trees instead of computing; Init and Anim compile a
-- statement into the system's init or anim stream.

kBlendNormal = 0
kBlendOpaque = 1
kBlendAdditiveAlpha = 2
kBlendSubtractive = 3
kBlendMultiplicative = 4
kBlendMode = "blendmode"

ValueMT = {}

function CreateValue( name, params )
  local value = { cmd = name, params = params }
  setmetatable( value, ValueMT )
  return value
end

-- The operators shared by value tables and particle members.
local function AddOperators( mt )
  mt.__lt = function( ... ) return CreateValue( "lt", arg ) end
  mt.__le = function( ... ) return CreateValue( "le", arg ) end
  mt.__add = function( ... ) return CreateValue( "add", arg ) end
  mt.__sub = function( ... ) return CreateValue( "sub", arg ) end
  mt.__div = function( ... ) return CreateValue( "div", arg ) end
  mt.__mul = function( ... ) return CreateValue( "mul", arg ) end
  mt.__unm = function( a ) return CreateValue( "unm", { a } ) end
end

AddOperators( ValueMT )
ValueMT.__index = function( value, key )
  if type( key ) == "number" then
    return CreateValue( "vindex", { value, key } )
  end
  return ValueMT[ key ]
end

-- A statement that assigns the value to the member, added to a stream.
local function CompileAssignment( member, value )
  local first, count = GetParticleMemberParts( member )
  CompileParameters( { CreateValue( "assign", { value, first, count } ) } )
end

AddOperators( ParticleMemberMT )
ParticleMemberMT.__index = function( member, key )
  if type( key ) == "number" then
    local first = GetParticleMemberParts( member )
    return CreateValue( "index", { first, key } )
  end
  return ParticleMemberMT[ key ]
end
ParticleMemberMT.Init = function( member, value )
  CompileAssignment( member, value )
  AccumulateInitStream()
end
ParticleMemberMT.Anim = function( member, value )
  CompileAssignment( member, value )
  AccumulateAnimStream()
end

function fGreater( a, b )
  return fLess( b, a )
end

function fGreaterEqual( a, b )
  return fLessEqual( b, a )
end

function Init( statement )
  CompileParameters( { statement } )
  AccumulateInitStream()
end

function Anim( statement )
  CompileParameters( { statement } )
  AccumulateAnimStream()
end

function CompileParameters( params )
  local widths = {}
  for i = 1, table.getn( params ) do
    widths[ i ] = CompileParam( params[ i ] )
  end
  return widths
end

function Spawn( count )
  CreateParticles( count )
  Create()
end

function Value( x )
  return setmetatable( { x }, ValueMT )
end

function Vec2( x, y )
  return setmetatable( { x, y }, ValueMT )
end

function Vec3( x, y, z )
  return setmetatable( { x, y, z }, ValueMT )
end

function Color( r, g, b, a )
  return setmetatable( { r, g, b, a }, ValueMT )
end

function SetBlendMode( mode )
  SetRendererOption1( kBlendMode, mode )
end

-- A rate function (particles per second, elapsed milliseconds) that hands
-- out whole particles and keeps the remainder for the next call.
function NewParticleGenerator()
  local accumulator = 0
  local rate = function( perSecond, ms )
    accumulator = accumulator + ms
    local n = math.floor( accumulator / 1000 * perSecond )
    accumulator = accumulator - math.floor( n * 1000 / perSecond )
    return n
  end
  ParticlesPerSecond = rate
  return rate
end

-- A function of the elapsed seconds that turns true once the time is over.
function NewTimeout( seconds )
  local remaining = seconds
  return function( elapsed )
    if remaining < 0 then
      return true
    end
    remaining = remaining - elapsed
    return false
  end
end

function SetTexture( name )
  _SetTexture( name )
end

function RequireVelocity()
  if not pVelocity then
    pVelocity = Allocate( 2 )
  end
end

function SetUpGravity( acceleration )
  RequireVelocity()
  pVelocity:Anim( pVelocity + fTimeScale( Vec2( 0, acceleration ) ) )
end

function Update()
end

-- An effect editor's tunable parameters; the engine takes their defaults.
function GUI_Slider( default ) return default end
function GUI_Texture( default ) return default end
function GUI_Select( default ) return default end
function GUI_PickTexture( default ) return default end
function GUI_ColorPick( r, g, b, a ) return r, g, b, a end
