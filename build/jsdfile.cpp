#include "build/jsdfile.h"
