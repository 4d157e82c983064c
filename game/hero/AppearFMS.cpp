#include "game/hero/AppearFMS.h"
