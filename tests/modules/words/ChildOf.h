#pragma once
// The words tests' name for the shared finder of a screen's child.
#include "../../support/ChildOf.h"
