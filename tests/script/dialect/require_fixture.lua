-- Loaded by compat50.lua through require: records the name it was required as.
REQUIRED_AS = _REQUIREDNAME
return "loaded"
