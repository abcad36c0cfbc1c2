// Commands of the main window whose work is not built yet: each says so and changes nothing.
#include "app/Main.h"

