# cmake -DOUTPUT=<header> -P WriteBuildDate.cmake: writes the local date of this build into a header,
# touching it only when the date changed, so that an unchanged day rebuilds nothing.
string(TIMESTAMP today "%Y-%m-%d")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "#pragma once\n#define QUENVAR_BUILD_DATE \"${today}\"\n" @ONLY)
