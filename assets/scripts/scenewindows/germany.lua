-- The arrival hints of the country's scene, each clear of the buildings.
dofile( "assets/scripts/scenewindows/hints.lua" )
SceneHints{ winery = { 238, 10 }, guild = { 471, 20 }, port = { 744, 200 } }
