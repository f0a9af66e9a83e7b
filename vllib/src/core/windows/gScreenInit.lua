-- gScreenInit: the window and dialog library of the main window script.
-- The window script runs it once, last in its construction; screen and
-- dialog scripts build their windows from description tables with it.
--
-- A description table's string keys are the window's style keys; its array
-- part lists functions to run while the window is built: the constructors of
-- its children (Bitmap{...}, Window{...}) and the style, group and layer
-- entries below. Every registered window type has a global constructor of
-- its own name that stores the type name in the table and returns the entry
-- that creates the window through DoWindow.

LUA_PATH = "?;../?;../../?"

-- Constants -------------------------------------------------------------------

kHAlignLeft, kHAlignCenter, kHAlignRight = 0, 1, 2
kVAlignTop, kVAlignCenter, kVAlignBottom = 0, 4, 8
kPush, kToggle, kRadio = 0, 1, 2
kAllLayers = -1
kCenter, kMax = 80000, 160000
kDefault = 128
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter

-- Message types.
kGeneric, kCloseWindow, kDefaultAction, kButtonPress, kPressAnyKey, kQuitNow = 0, 1, 2, 3, 4, 5
kModalClosed, kTextEditChanged, kCommandOnly, kSliderValChanged = 6, 7, 8, 9
kSliderMouseUp, kSliderPageUp, kSliderPageDown = 10, 11, 12
kUserMessageBase = 1000

-- Keys of the game state that a host reads.
kCmdLine, kLevel, kSubLevel, kPause, kMute = "cmdline", "level", "sublevel", "pause", "mute"
kBreakNow, kScore, kGameMode, kGameOver = "breaknow", "score", "gamemode", "gameover"
kRestartButton, kSystemMode = "restartbutton", "systemmode"

gReturnValue = nil

-- Setting keys.
kCheatMode, kComputerId, kInstallKey = "cheatmode", "computerid", "installkey"
kGameName, kGameVersion, kEncryptionKey = "gamename", "version", "encryptionkey"
kHiscoreLocalOnly, kHiscoreAnonymous = "hiscorelocal", "hiscoreanon"

-- Tables and variables ------------------------------------------------------------

idtable = {}
-- A stack kept by Push and Pop, top at index 1.
gParent = {}
-- The style table consulted when a window's own table lacks a key.
gCurrentDefaultStyle = {}
gCurID = 100
-- 1 when the next window created starts a radio group.
gBeginGroup = 0
-- Id strings of modal windows whose close was seen while waiting for another.
gClosedWindows = {}
-- Filled by the native side while the script runs; read newest first.
gCommandQueue = {}
gMessageQueue = {}
gDialogTable = {}

-- Building windows ------------------------------------------------------------------

-- Colours from 0..255 and from 0..1; without alpha the colour is opaque.
function Color( r, g, b, a )
	if not a then
		return { r / 255, g / 255, b / 255, 1 }
	end
	return { r / 255, g / 255, b / 255, a / 255 }
end

function FColor( r, g, b, a )
	if not a then
		a = 1
	end
	return { r, g, b, a }
end

function Push( value )
	table.insert( gParent, 1, value )
end

function Pop()
	table.remove( gParent, 1 )
end

-- The body of every window type's entry: the window is created under the
-- current window, its own entries inside it, then its parent is current again.
function DoWindow( t )
	t.beginGroup = gBeginGroup
	gBeginGroup = 0
	GenericCreate( t )
	MakeDialog( t )
	PopWindow()
end

function DoDialogCommand( index, entry )
	entry()
end

-- Runs the table's entries in the current window. Style entries reach only
-- the table's later entries and their children.
function MakeDialog( t )
	local style = gCurrentDefaultStyle
	if t.name and t.name ~= "" then
		SetWindowName( t.name )
	end
	table.foreachi( t, DoDialogCommand )
	typename = t.typename
	gCurrentDefaultStyle = style
	if typename then
		PostCreate( t, typename )
	end
end

-- Called by every window type's constructor; a game script may replace it.
function Creating( typename, t )
end

function CustomCreator( x )
end

function SetBeginGroup( x )
	gBeginGroup = 1
end

-- The next window created starts a radio group.
function BeginGroup()
	return function() SetBeginGroup() end
end

-- The table's own value for the key, else the current default style's, else
-- along that style's "parent" chain: the order of the native style lookup.
function GetTag( t, key, ... )
	local value = t[ key ]
	if value then
		return value
	end
	if arg.n == 0 then
		return GetTag( gCurrentDefaultStyle, key, true )
	end
	if arg[ 1 ] == true and t.parent then
		return GetTag( t.parent, key, true )
	end
	return nil
end

-- Styles ------------------------------------------------------------------------

function SetDefaultStyle( t )
	gCurrentDefaultStyle = t
end

function SetStyle( t )
	return function() SetDefaultStyle( t ) end
end

-- The table becomes the default style, falling back to the one before.
function AppendStyle( t )
	return function()
		t.parent = gCurrentDefaultStyle
		SetDefaultStyle( t )
	end
end

function SetDefault( x )
	return function() end
end

-- Entries that act on the current window ------------------------------------------

function SelectLayer( layer )
	return function() DoSelectLayer( layer ) end
end

-- The table's entries are created in the current window, without a window
-- of their own.
function Group( t )
	return function() MakeDialog( t ) end
end

function FitToChildren()
	return function() DoFitToChildren() end
end

-- n positions spread evenly across the last created window's width.
function DistributeX( n )
	divisor = n + 1
	d = {}
	for i = 1, n do
		d[ i ] = i / divisor * gDialogWidth
	end
	return d
end

function DistributeY( n )
	local count = n + 1
	local list = {}
	for i = 1, n do
		list[ i ] = i / count * gDialogHeight
	end
	return list
end

-- Messages and waiting --------------------------------------------------------------

-- The newest queued message, else the next one that arrives; a command that
-- comes with it, or else the newest queued command, runs first.
function WaitForMessage( wait, skipQueue )
	if skipQueue ~= true then
		local count = table.getn( gMessageQueue )
		if count > 0 then
			message = gMessageQueue[ count ]
			table.remove( gMessageQueue, count )
			return message
		end
	end
	local m, command = HandleGetMessage( wait )
	if command then
		gYieldResult = command()
	else
		local count = table.getn( gCommandQueue )
		if count > 0 then
			local queued = gCommandQueue[ count ]
			table.remove( gCommandQueue, count )
			gYieldResult = queued()
		end
	end
	return m
end

function Yield()
	return coroutine.yield()
end

-- Takes every message that is on its way; the queues start empty again.
function FlushMessages()
	local m
	repeat
		m = HandleGetMessage( 1 )
	until not m
	gCommandQueue = {}
	gMessageQueue = {}
end

-- Wrappers ----------------------------------------------------------------------

-- A boolean is stored as 1 or 0.
function SetState( key, value )
	if value == true then
		value = 1
	elseif value == false then
		value = 0
	end
	_SetState( tostring( key ), tostring( value ) )
end
