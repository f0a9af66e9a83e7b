-- The windows that replace a layer's contents.
Window{ name = "new", w = 10, h = 10 }()
