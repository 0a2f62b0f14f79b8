# twofold_merge(<name> INPUTS <files>... [OUTPUT_DIRECTORY <dir>] [INCLUDE_DIRS <dirs>...]
#               [OPTIONS <extra options>...] [ALLOW_MISSING]
#               [STATIC | SHARED | OBJECT | NO_LIBRARY])
#
# Merges INPUTS into <dir>/<name>.h and <dir>/<name>.cpp (other extensions through
# --out-header-ext / --out-source-ext in OPTIONS) at build time and adds the library
# target <name> built from the merged source, with <dir> as its public include folder
# (of the given type; default: as add_library() decides). With NO_LIBRARY, <name> is a
# target that only runs the merge. Sets <name>_HEADER and <name>_SOURCE (full paths) in the
# caller's scope. Relative INPUTS and INCLUDE_DIRS are taken from the current source folder,
# relative OUTPUT_DIRECTORY from the current binary folder (default: twofold/<name> there).
#
# The merge runs in the current source folder with the paths relative to it, so the pair
# names the same files on every machine and in every build folder. It runs with --strict:
# a file that cannot be opened fails the build, unless ALLOW_MISSING is given. The tool's
# dependency file lists every file the merge read, so editing any of them runs the merge
# again, and a file that leaves the code base leaves the build's list with the next merge;
# --write-if-changed keeps an unchanged merge from recompiling anything, and a stamp file,
# touched by every merge, is what Make compares the inputs with.
include_guard(GLOBAL)

set(_twofold_merge_depfile_script "${CMAKE_CURRENT_LIST_DIR}/TwofoldMergeDepfile.cmake")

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


# The paths as the merge is given them: relative ones as written, absolute ones inside the
# project's source tree made relative to the current source folder. Any other absolute path
# (a system folder, a file generated in the build folder) stays absolute.
function(_twofold_merge_relative out_var)
  set(relative_paths "")
  foreach(path IN LISTS ARGN)
    if(IS_ABSOLUTE "${path}")
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" NORMALIZE in_project)
      cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR "${path}" NORMALIZE in_folder)
      if(in_project OR in_folder)
        file(RELATIVE_PATH path "${CMAKE_CURRENT_SOURCE_DIR}" "${path}")
        if(path STREQUAL "")
          set(path .)
        endif()
      endif()
    endif()
    list(APPEND relative_paths "${path}")
  endforeach()
  set(${out_var} "${relative_paths}" PARENT_SCOPE)
endfunction()

function(twofold_merge name)
  set(library_types STATIC SHARED OBJECT NO_LIBRARY)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ALLOW_MISSING;${library_types}" "OUTPUT_DIRECTORY"
                        "INPUTS;INCLUDE_DIRS;OPTIONS")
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
  set(library_type "")
  foreach(type IN LISTS library_types)
    if(arg_${type})
      list(APPEND library_type ${type})
    endif()
  endforeach()
  list(LENGTH library_type library_type_count)
  if(library_type_count GREATER 1)
    string(REPLACE ";" ", " library_type "${library_type}")
    message(FATAL_ERROR "twofold_merge(${name}): give at most one of ${library_type}")
  endif()

  if(NOT DEFINED arg_OUTPUT_DIRECTORY)
    set(arg_OUTPUT_DIRECTORY "twofold/${name}")
  endif()
  get_filename_component(output_dir "${arg_OUTPUT_DIRECTORY}" ABSOLUTE
                         BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  _twofold_merge_relative(inputs ${arg_INPUTS})
  _twofold_merge_relative(include_dirs ${arg_INCLUDE_DIRS})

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
  set(stamp "${base}.stamp")
  file(MAKE_DIRECTORY "${output_dir}")

  set(include_args "")
  if(include_dirs)
    set(include_args --include-dir ${include_dirs})
  endif()
  set(strict_args --strict)
  if(arg_ALLOW_MISSING)
    set(strict_args "")
  endif()

  # An input that does not exist yet, and that nothing in this build generates, is left
  # to the tool: its own lines then say which file is missing, where the build tool would
  # only say that it has no rule to make it.
  set(input_depends "")
  foreach(input IN LISTS arg_INPUTS)
    get_filename_component(input "${input}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_source_file_property(generated "${input}" GENERATED)
    if(EXISTS "${input}" OR generated)
      list(APPEND input_depends "${input}")
    endif()
  endforeach()

  string(LENGTH "${inputs}" inputs_length)
  list(LENGTH inputs input_count)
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
    list(APPEND input_depends "${response_file}")
  else()
    set(input_args --in ${inputs})
  endif()

  set(depfile_args "")
  set(make_depends_args "")
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(depfile_args DEPFILE "${depfile}")
  elseif(CMAKE_GENERATOR MATCHES "Makefiles" AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.20)
    set(depfile_args DEPFILE "${depfile}")
    # Where the generator keeps what it read from the dependency files of the target that
    # runs the merge; the script after the merge drops the stamp's old list from it.
    set(make_depends_args
        "-DMAKE_DEPENDS=${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir/compiler_depend.internal")
  endif()

  # The stamp is the rule's output: Make compares the inputs with it, so a merge that left
  # the pair untouched still counts as done. The pair itself is a byproduct, which keeps
  # its time when its bytes do not change, so nothing that includes it is rebuilt.
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS "${header}" "${source}"
    COMMAND twofold::twofold --quiet --write-if-changed ${strict_args} --depfile "${depfile}"
            --out "${base}" ${include_args} ${arg_OPTIONS} ${input_args}
    COMMAND "${CMAKE_COMMAND}" "-DDEPFILE=${depfile}" "-DSTAMP=${stamp}"
            "-DBASE_DIR=${CMAKE_CURRENT_SOURCE_DIR}" ${make_depends_args}
            -P "${_twofold_merge_depfile_script}"
    DEPENDS "$<TARGET_FILE:twofold::twofold>" ${input_depends}
    ${depfile_args}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    COMMENT "Merging ${name} with twofold"
    VERBATIM)

  if(arg_NO_LIBRARY)
    add_custom_target(${name} ALL DEPENDS "${stamp}")
  else()
    # The stamp among the sources ties the merge to this target in every generator.
    add_library(${name} ${library_type} "${source}" "${header}" "${stamp}")
    target_include_directories(${name} PUBLIC "${output_dir}")
  endif()

  set(${name}_HEADER "${header}" PARENT_SCOPE)
  set(${name}_SOURCE "${source}" PARENT_SCOPE)
endfunction()
