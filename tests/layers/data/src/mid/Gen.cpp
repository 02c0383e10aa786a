#include "mid/Mid.h"
#include <QWidget>
