# twofold_merge(<name> INPUTS <files>... [OUTPUT_DIRECTORY <dir>] [INCLUDE_DIRS <dirs>...]
#               [OPTIONS <extra options>...])
#
# Merges INPUTS into <dir>/<name>.h and <dir>/<name>.cpp (other extensions through
# --out-header-ext / --out-source-ext in OPTIONS) at build time and adds the library
# target <name> built from the merged source, with <dir> as its public include folder.
# Sets <name>_HEADER and <name>_SOURCE (full paths) in the caller's scope. Relative INPUTS
# and INCLUDE_DIRS are taken from the current source folder, relative OUTPUT_DIRECTORY from
# the current binary folder (default: twofold/<name> there). The tool's dependency file
# lists every file the merge read, so editing any of them runs the merge again, and
# --write-if-changed keeps an unchanged merge from recompiling anything.
include_guard(GLOBAL)

# The dependency file names absolute paths; the new reading of it keeps them as they are
# and needs no warning. Functions keep the policies in force where they are defined.
if(POLICY CMP0116)
  cmake_policy(SET CMP0116 NEW)
endif()

# Past these sizes the inputs go through a response file: a large code base does not fit
# on one command line.
set(_twofold_merge_max_inline_inputs 100)
set(_twofold_merge_max_inline_chars 8000)

# Quotes one argument for a response file: double quotes, with backslashes and double
# quotes escaped, as shells and compilers read them.
function(_twofold_merge_quote out_var argument)
  string(REPLACE "\\" "\\\\" quoted "${argument}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  set(${out_var} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

function(_twofold_merge_absolute out_var base_dir)
  set(absolute_paths "")
  foreach(path IN LISTS ARGN)
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${base_dir}")
    list(APPEND absolute_paths "${path}")
  endforeach()
  set(${out_var} "${absolute_paths}" PARENT_SCOPE)
endfunction()

function(twofold_merge name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_DIRECTORY" "INPUTS;INCLUDE_DIRS;OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "twofold_merge(${name}): unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_INPUTS)
    message(FATAL_ERROR "twofold_merge(${name}): INPUTS names no file")
  endif()
  if(NOT TARGET twofold::twofold)
    message(FATAL_ERROR "twofold_merge(${name}): the target twofold::twofold is missing; "
                        "call find_package(twofold) first")
  endif()

  if(NOT DEFINED arg_OUTPUT_DIRECTORY)
    set(arg_OUTPUT_DIRECTORY "twofold/${name}")
  endif()
  get_filename_component(output_dir "${arg_OUTPUT_DIRECTORY}" ABSOLUTE
                         BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  _twofold_merge_absolute(inputs "${CMAKE_CURRENT_SOURCE_DIR}" ${arg_INPUTS})
  _twofold_merge_absolute(include_dirs "${CMAKE_CURRENT_SOURCE_DIR}" ${arg_INCLUDE_DIRS})

  # The output extensions can be changed through OPTIONS; the outputs must follow.
  set(header_ext h)
  set(source_ext cpp)
  list(FIND arg_OPTIONS --out-header-ext header_ext_at)
  if(header_ext_at GREATER -1)
    math(EXPR header_ext_at "${header_ext_at} + 1")
    list(GET arg_OPTIONS ${header_ext_at} header_ext)
  endif()
  list(FIND arg_OPTIONS --out-source-ext source_ext_at)
  if(source_ext_at GREATER -1)
    math(EXPR source_ext_at "${source_ext_at} + 1")
    list(GET arg_OPTIONS ${source_ext_at} source_ext)
  endif()

  set(base "${output_dir}/${name}")
  set(header "${base}.${header_ext}")
  set(source "${base}.${source_ext}")
  set(depfile "${base}.d")
  file(MAKE_DIRECTORY "${output_dir}")

  set(include_args "")
  if(include_dirs)
    set(include_args --include-dir ${include_dirs})
  endif()

  string(LENGTH "${inputs}" inputs_length)
  list(LENGTH inputs input_count)
  set(extra_depends "")
  if(input_count GREATER _twofold_merge_max_inline_inputs
     OR inputs_length GREATER _twofold_merge_max_inline_chars)
    set(response_file "${base}.inputs")
    set(response_lines "")
    foreach(input IN LISTS inputs)
      _twofold_merge_quote(quoted "${input}")
      string(APPEND response_lines "${quoted}\n")
    endforeach()
    # Written only when its text changes, so an unchanged list does not rerun the merge;
    # a changed one does, although the command line stays the same.
    file(GENERATE OUTPUT "${response_file}" CONTENT "${response_lines}")
    set(input_args --in "@${response_file}")
    set(extra_depends "${response_file}")
  else()
    set(input_args --in ${inputs})
  endif()

  set(depfile_args "")
  if(CMAKE_GENERATOR MATCHES "Ninja" OR (CMAKE_GENERATOR MATCHES "Makefiles"
                                         AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.20))
    set(depfile_args DEPFILE "${depfile}")
  endif()

  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND twofold::twofold --quiet --write-if-changed --depfile "${depfile}" --out "${base}"
            ${include_args} ${arg_OPTIONS} ${input_args}
    DEPENDS "$<TARGET_FILE:twofold::twofold>" ${inputs} ${extra_depends}
    ${depfile_args}
    COMMENT "Merging ${name} with twofold"
    VERBATIM)

  add_library(${name} "${source}" "${header}")
  target_include_directories(${name} PUBLIC "${output_dir}")

  set(${name}_HEADER "${header}" PARENT_SCOPE)
  set(${name}_SOURCE "${source}" PARENT_SCOPE)
endfunction()
