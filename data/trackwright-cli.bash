# SPDX-License-Identifier: MIT
# bash completion for trackwright-cli
_trackwright_cli()
{
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --main|--sd)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --import)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -X '!*.@(m3u|m3u8|pls|xspf|M3U|M3U8|PLS|XSPF)' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        --ext)
            COMPREPLY=($(compgen -W "mp3,wma mp3 wma ogg flac m4a wav" -- "$cur"))
            return
            ;;
    esac
    COMPREPLY=($(compgen -W "--main --sd --card --ext --delete-old --overwrite --quiet -q --m3u8 --tag-order --import --eject
                             --list-players --help -h --version -V" -- "$cur"))
}
complete -F _trackwright_cli trackwright-cli
