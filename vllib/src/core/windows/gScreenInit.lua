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

-- The focus goes to the window of that name at once.
function SetFocus( name )
	RealSetFocus( name )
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

-- Whether the message is the close of the modal of that id string; the
-- close of any other modal is remembered for a later wait on it.
local function IsCloseOf( m, id )
	if m.type ~= kModalClosed then
		return false
	end
	if m.name == id then
		return true
	end
	gClosedWindows[ m.name ] = true
	return false
end

-- Waits until the modal of that id string has closed: its kModalClosed
-- arrives, or was seen earlier while another modal was awaited.
function WaitForCloseMessage( id )
	while true do
		local m = WaitForMessage()
		if m then
			gLastMessage = m
			if IsCloseOf( m, id ) then
				return
			end
		end
		if gClosedWindows[ id ] then
			gClosedWindows[ id ] = nil
			return
		end
	end
end

-- Waits the time; with breakOnKey a key or click ends it early. Messages
-- that arrive meanwhile are kept, in arrival order, for after the pause.
function Pause( ms, breakOnKey )
	if breakOnKey == nil then
		breakOnKey = false
	end
	local finish = GetTimer() + ms
	while GetTimer() < finish do
		local m = WaitForMessage( finish - GetTimer(), true )
		if m then
			if breakOnKey == true and m.type == kPressAnyKey then
				return
			end
			table.insert( gMessageQueue, m )
		end
	end
end

-- Modal dialogs -------------------------------------------------------------------

-- The value a closed dialog gave ModalReturn; cleared for the next one.
local function TakeReturnValue()
	local value = gReturnValue
	gReturnValue = nil
	return value
end

-- Runs the file in a new modal layer and waits for it to close; the value
-- the dialog gave ModalReturn.
function DoModal( file )
	local id = PushModal( file )
	ReadFile( file )
	DoFitToChildren()
	WaitForCloseMessage( id )
	return TakeReturnValue()
end

-- The dialog's script is t[1]; the table stays in gDialogTable for it.
function DisplayDialog( t )
	if not t[ 1 ] or t[ 1 ] == "" then
		DebugOut( "DisplayDialog called with empty script; aborting" )
		return
	end
	local id = PushModal( t[ 1 ] )
	gDialogTable = t
	ReadFile( t[ 1 ] )
	WaitForCloseMessage( id )
	return TakeReturnValue()
end

-- Runs the file in a new modal layer until that layer has been popped.
function DoMainWindow( file )
	PushModal( file )
	local depth = GetWindowDepth()
	ReadFile( file )
	DoFitToChildren()
	while true do
		local m = WaitForMessage()
		if m then
			gLastMessage = m
			if GetWindowDepth() < depth then
				return
			end
		end
	end
end

function ModalReturn( value )
	gReturnValue = value
end

-- Closes the current window's modal layer, optionally with a value.
function CloseWindow( value )
	PostMessage( CreateCloseMessage() )
	if value then
		ModalReturn( value )
	end
end

function PopModal( name )
	DoPopModal( name )
end

-- The top layer's windows are replaced by those of the file.
function SwapToModal( file )
	ClearModalChildren()
	ReadFile( file )
	DoFitToChildren()
end

-- Runs a script of the asset folder; what it returns.
function ReadFile( file )
	return dofile( "assets/" .. file )
end

-- A movie, or else a picture, for a time; a key or click ends it unless
-- the style says "disableAbort".
function DisplaySplash( movie, image, duration )
	local id = PushModal( "DisplaySplash" )
	local style = {}
	local translate = GetTag( style, "translate" ) or false
	local allowInput = GetTag( style, "allowInput" ) or false
	local disableAbort = GetTag( style, "disableAbort" ) or false
	inMovie = StartMovie( movie, translate, allowInput )
	local finish = GetTimer() + duration
	if not inMovie then
		local overlay = GetTag( style, "splashoverlay" ) or Group{}
		if not image then
			PopModal( id )
			return
		end
		MakeDialog{ Bitmap{ name = "splashimage", image = image, overlay } }
		UpdateWindow()
		Pause( 50 )
		UpdateWindow()
		Pause( 50 )
	end
	if inMovie or ImageLoaded( "splashimage" ) then
		while true do
			local m = WaitForMessage( 1 )
			if not inMovie and GetTimer() > finish then
				break
			end
			if m then
				if m.type == kCloseWindow then
					break
				end
				if IsCloseOf( m, id ) then
					break
				end
				if not disableAbort and m.type == kPressAnyKey then
					break
				end
			end
			if inMovie and not IsMoviePlaying() then
				break
			end
		end
	end
	if inMovie then
		StopMovie()
	end
	PopModal( id )
end

-- Wrappers ----------------------------------------------------------------------

function GetString( label, a1, a2, a3, a4, a5 )
	return _GetString( label, a1 or "", a2 or "", a3 or "", a4 or "", a5 or "" )
end

function SetBitmap( name, image, scale )
	if scale == nil then
		scale = 1
	end
	_SetBitmap( name, image, scale )
end

-- A boolean is stored as 1 or 0.
function SetState( key, value )
	if value == true then
		value = 1
	elseif value == false then
		value = 0
	end
	_SetState( tostring( key ), tostring( value ) )
end

function RegisterHotkey( key, name )
	if key and name then
		_RegisterHotkey( key, name )
	end
end
