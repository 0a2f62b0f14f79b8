# bash completion for twofold: options after a dash, the three words after --color, file
# names everywhere else.
_twofold() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    if [[ $prev == --color ]]; then
        mapfile -t COMPREPLY < <(compgen -W "auto always never" -- "$cur")
        return 0
    fi
    case $cur in
    -*)
        local options="--in -i --out -o --include-dir -I --file-extensions-source
            --file-extensions-header --file-extensions-inline --inline --keep
            --exact-includes --angle-includes --define -D --prepend --out-header-ext
            --out-source-ext --depfile --write-if-changed --line-directives
            --warn-conditional --warn-moved --list --strict --quiet -q --color --out-header -oh
            --out-source -os --help -h --version"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        ;;
    esac
    # An empty answer falls back to file names (complete -o default).
    return 0
}
complete -o default -F _twofold twofold
