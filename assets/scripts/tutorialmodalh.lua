-- A hint of the career on the wide tutorial panel: the body of the dialog
-- table (a label, or "#" and the text) and OK.
dofile( "assets/scripts/notice.lua" )
Notice{ image = "gui/tutorial/bg_h.png", w = 600, h = 240, body = gDialogTable.body }
