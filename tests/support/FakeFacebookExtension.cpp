#include "FakeFacebookExtension.h"
