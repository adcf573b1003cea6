// Entry of the hdk program: the toolkit creates the application object.
#include "HPTApp.h"

wxIMPLEMENT_APP(HPTApp);
