// A value that reaches up into the run: the wings' rule refuses it.
#include "run/run.h"
