# SPDX-License-Identifier: MIT
# bash completion for trackwright
_trackwright()
{
    local cur=${COMP_WORDS[COMP_CWORD]} line
    COMPREPLY=()
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help -h --help-all --version -V --" -- "$cur"))
        return
    fi
    # One word a folder, blanks and all.
    compopt -o filenames 2>/dev/null
    while IFS= read -r line; do
        COMPREPLY+=("$line")
    done < <(compgen -d -- "$cur")
}
complete -F _trackwright trackwright
