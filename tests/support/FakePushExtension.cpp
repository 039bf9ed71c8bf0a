#include "FakePushExtension.h"
