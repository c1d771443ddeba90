#include "app/offline/application_state_source.h"
