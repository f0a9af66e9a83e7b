-- The arrival hints of the country's scene, each clear of the buildings.
dofile( "assets/scripts/scenewindows/hints.lua" )
SceneHints{ winery = { 336, 56 }, guild = { 671, 240 }, port = { 446, 436 } }
