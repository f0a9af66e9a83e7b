-- A dialog that closes itself at once with a value.
Window{ name = "content", x = 20, w = 40, h = 10 }()
CloseWindow( "closed with a value" )
