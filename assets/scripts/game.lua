-- A game over the title screen, in a layer of its own that returning to the
-- title screen pops: a backdrop under the screens and the career's
-- controller, which builds every screen of the game. Set the game mode
-- first (SetCurrentGameMode: 0 career, 1 free play).
PushModal( "game" )
MakeDialog{
	Bitmap{ name = "gamebackdrop", x = 0, y = 0, image = "gui/backdrop.png" },
	Carreer{ name = "carreer", WinerySafeCycles = 4 },
}
DoFitToChildren()
