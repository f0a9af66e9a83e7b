-- A dialog that answers with the question of the table it was given.
CloseWindow( "answered " .. gDialogTable.question )
