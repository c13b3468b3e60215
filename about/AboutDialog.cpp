#include "about/AboutDialog.h"
