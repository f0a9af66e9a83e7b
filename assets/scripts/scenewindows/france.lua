-- The arrival hints of the country's scene, each clear of the buildings.
dofile( "assets/scripts/scenewindows/hints.lua" )
SceneHints{ winery = { 530, 152 }, guild = { 210, 10 }, port = { 770, 226 } }
