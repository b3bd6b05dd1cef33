# SPDX-License-Identifier: MIT
# bash completion for trackwright-cli

# Adds each line of standard input to the replies as one word: folder names may hold blanks.
_trackwright_cli_lines()
{
    local line
    while IFS= read -r line; do
        COMPREPLY+=("$line")
    done
}

_trackwright_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} option value prefix=
    COMPREPLY=()
    # --opt=value: bash splits the word at "=" (then the option is two words back), unless "=" was
    # taken out of COMP_WORDBREAKS (then the word holds both).
    if [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        option=${COMP_WORDS[COMP_CWORD-2]}
        value=$cur
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*}
        value=${cur#*=}
        prefix=$option=
    else
        option=$prev
        value=$cur
    fi
    case $option in
        --main|--sd|--copy)
            compopt -o filenames 2>/dev/null
            _trackwright_cli_lines < <(compgen -d -- "$value")
            ;;
        --import)
            compopt -o filenames 2>/dev/null
            _trackwright_cli_lines < <(compgen -f -X '!*.@(m3u|m3u8|pls|xspf|M3U|M3U8|PLS|XSPF)' -- "$value"
                                       compgen -d -- "$value")
            ;;
        --quality)
            _trackwright_cli_lines < <(compgen -W "0 1 2 3 4 5 6 7 8 9" -- "$value")
            ;;
        --ext)
            _trackwright_cli_lines < <(compgen -W "mp3,wma mp3 wma ogg flac m4a wav" -- "$value")
            ;;
        *)
            _trackwright_cli_lines < <(compgen -W "--main --main= --sd --sd= --card --ext --ext= --delete-old
                --overwrite --quiet -q --m3u8 --tag-order --eject --dry-run --import --import= --copy --copy=
                --to-card --quality --quality= --list-players
                --help -h --version -V" -- "$cur")
            # "--main=" goes on with its value, not a blank.
            [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
            return
            ;;
    esac
    [[ -n $prefix ]] && COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
    return 0
}
complete -F _trackwright_cli trackwright-cli
