#pragma once

// Lexical file-system paths: parsing with "." and ".." resolved, joining,
// comparison and hashing by text form. Nothing here touches the file system
// except reading the current working directory.
#include "JoinedText.h"
#include "Path.h"
#include "PathHasher.h"
#include "PathSegment.h"
#include "WaypathStringtools.h"
