# cmake -DDEPFILE=<file> -DSTAMP=<file> -DBASE_DIR=<dir> [-DMAKE_DEPENDS=<file>]
#       -P TwofoldMergeDepfile.cmake
#
# Run by twofold_merge() after each merge. The tool runs in the calling project's source
# folder, so its dependency file names the merged files relative to that folder, and its
# outputs as targets; the build reads relative paths from elsewhere and knows the merge by
# its stamp. This rewrites the file in place: the stamp as the one target, and every
# relative prerequisite joined to BASE_DIR.
#
# MAKE_DEPENDS names the file in which the Makefile generators keep what they read from
# dependency files (compiler_depend.internal in the target's folder). CMake adds a custom
# command's new dependency file to the stamp's old list there instead of replacing it, so
# a file that left the code base would stay a prerequisite, with an empty rule that makes
# every build merge again, and the list would grow by every merge. The stamp's old list is
# dropped from it before the new dependency file is written, so the one read next is the
# whole list.

foreach(variable IN ITEMS DEPFILE STAMP BASE_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "TwofoldMergeDepfile.cmake: ${variable} is not set")
  endif()
endforeach()

# Escapes a path as the tool writes it into a dependency file, then for the replacement
# text of string(REGEX REPLACE), where a backslash is special.
function(_twofold_depfile_replacement out_var path)
  string(REPLACE "\\ " "\\\\ " escaped "${path}")
  string(REPLACE "\\#" "\\\\#" escaped "${escaped}")
  string(REPLACE " " "\\ " escaped "${escaped}")
  string(REPLACE "#" "\\#" escaped "${escaped}")
  string(REPLACE "$" "$$" escaped "${escaped}")
  string(REPLACE "\\" "\\\\" escaped "${escaped}")
  set(${out_var} "${escaped}" PARENT_SCOPE)
endfunction()

# Removes the stamp's entry from the Makefile generators' record: its line, then one line a
# prerequisite, each indented by one blank. The record opens with comment lines, so the
# entry always follows a line break.
function(_twofold_depfile_forget_stamp record stamp)
  if(NOT EXISTS "${record}")
    return()
  endif()
  file(READ "${record}" recorded)
  string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" stamp_pattern "${stamp}")
  string(REGEX REPLACE "\n${stamp_pattern}\n( [^\n]*\n)*" "\n" kept "${recorded}")
  if(NOT kept STREQUAL recorded)
    file(WRITE "${record}" "${kept}")
  endif()
endfunction()

if(DEFINED MAKE_DEPENDS)
  _twofold_depfile_forget_stamp("${MAKE_DEPENDS}" "${STAMP}")
endif()

file(READ "${DEPFILE}" text)
_twofold_depfile_replacement(stamp "${STAMP}")
_twofold_depfile_replacement(base "${BASE_DIR}/")

# The first line holds the targets, up to its colon; the prerequisites follow one a line,
# each after two blanks, and each has an empty rule of its own after a blank line.
string(REGEX REPLACE "^[^\n]*:" "${stamp}:" text "${text}")
string(REGEX REPLACE "\n  ([^/\n])" "\n  ${base}\\1" text "${text}")
string(REGEX REPLACE "\n\n([^/\n])" "\n\n${base}\\1" text "${text}")
file(WRITE "${DEPFILE}" "${text}")

# The stamp is the rule's output: its time is the time of the last merge.
file(TOUCH "${STAMP}")
