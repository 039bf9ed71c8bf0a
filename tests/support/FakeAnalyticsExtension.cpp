#include "FakeAnalyticsExtension.h"
