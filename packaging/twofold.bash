# bash completion for twofold: options after a dash, the words of --color and --list-format,
# response files after an @, folders as the values of -I/--include-dir, file names everywhere
# else. bash-completion loads it from share/bash-completion/completions/twofold when twofold
# is first completed.
_twofold() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    if [[ $prev == --color ]]; then
        mapfile -t COMPREPLY < <(compgen -W "auto always never" -- "$cur")
        return 0
    fi
    if [[ $prev == --list-format ]]; then
        mapfile -t COMPREPLY < <(compgen -W "text json" -- "$cur")
        return 0
    fi
    case $cur in
    @*)
        # The file names that follow the @, kept behind it; a folder ends in a slash and
        # takes no blank after it, so the path can go on.
        local path
        while IFS= read -r path; do
            [ -d "$path" ] && path+=/
            COMPREPLY+=("@$path")
        done < <(compgen -f -- "${cur#@}")
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == */ ]] && compopt -o nospace 2>/dev/null
        return 0
        ;;
    -I?*)
        # A folder joined to -I, as compilers take it.
        local dir
        while IFS= read -r dir; do
            COMPREPLY+=("-I$dir/")
        done < <(compgen -d -- "${cur#-I}")
        compopt -o nospace 2>/dev/null
        return 0
        ;;
    -*)
        local options="--in -i --out -o --include-dir -I --file-extensions-source
            --file-extensions-header --file-extensions-inline --inline --keep
            --exact-includes --angle-includes --define -D --prepend --out-header-ext
            --out-source-ext --depfile --write-if-changed --line-directives
            --warn-conditional --warn-moved --suggest --compiler --no-compile --list --strict --quiet -q --color
            --out-header -oh --out-source -os --help -h --version --graph --list-format
            --private-headers --isolate"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return 0
        ;;
    esac
    # The values of -I/--include-dir are folders, and only folders, also when none matches.
    # The nearest option before the word decides.
    local i
    for ((i = COMP_CWORD - 1; i > 0; i--)); do
        case ${COMP_WORDS[i]} in
        -I | --include-dir | -I?*)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            compopt -o filenames +o default 2>/dev/null
            return 0
            ;;
        -*) break ;;
        esac
    done
    # An empty answer falls back to file names (complete -o default).
    return 0
}
complete -o default -F _twofold twofold
