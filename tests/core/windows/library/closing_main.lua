-- A main window whose layer closes at once.
Window{ name = "main", w = 10, h = 10 }()
PostMessage( CreateCloseMessage() )
