#include "mid/Mid.h"
#include "Local.h"
#include "generated/Config.h"
