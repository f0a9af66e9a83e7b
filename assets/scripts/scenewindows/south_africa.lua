-- The arrival hints of the country's scene, each clear of the buildings.
dofile( "assets/scripts/scenewindows/hints.lua" )
SceneHints{ winery = { 382, 58 }, guild = { 101, 56 }, port = { 846, 260 } }
