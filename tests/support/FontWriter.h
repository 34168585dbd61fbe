// FontWriter.h -- the writer lives with the content tool; tests include it from here too.
#pragma once

#include "content/formats/FontWriter.h"
