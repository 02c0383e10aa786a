#include "side/Side.h"
#include "mid/Mid.h"
#include <QWidget>
