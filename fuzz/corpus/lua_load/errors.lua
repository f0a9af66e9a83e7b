x = 1  y = "unfinished
 z = L"\300"