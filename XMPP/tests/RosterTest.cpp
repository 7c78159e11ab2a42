#include "TavuroGTest.h"
