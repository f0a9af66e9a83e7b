-- The selecting game's star 4: a word of praise on the side board for a
-- moment.
dofile( "assets/scripts/starcheer.lua" )
StarCheer( "star_selecting_4" )
