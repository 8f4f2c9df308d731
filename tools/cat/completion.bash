# Bash completion for tamvelor-cat: its commands, each command's options, and file names where
# a file is asked for. The build holds this list to the program's --help.

_tamvelor_cat() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command='' i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        check | dump | search | import | export)
            command=${COMP_WORDS[i]}
            break
            ;;
        esac
    done
    COMPREPLY=()
    case $prev in
    --genres | --vendors | -o | --output)
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    -t | --text | -p | --publisher | -g | --genre | --max-findings | --sheet)
        return # free text or a number
        ;;
    --encoding)
        mapfile -t COMPREPLY < <(compgen -W "utf-8 utf-16 utf-16be cp1251" -- "$cur")
        return
        ;;
    --delimiter)
        mapfile -t COMPREPLY < <(compgen -W "';' , tab" -- "$cur")
        return
        ;;
    --eol)
        mapfile -t COMPREPLY < <(compgen -W "crlf lf" -- "$cur")
        return
        ;;
    --format)
        mapfile -t COMPREPLY < <(compgen -W "csv xlsx" -- "$cur")
        return
        ;;
    esac
    local options
    case $command in
    check) options="-h --help -V --version --genres --vendors -j --json --max-findings --covers -o --output" ;;
    dump) options="-h --help -V --version -o --output" ;;
    search) options="-h --help -V --version -t --text -p --publisher -g --genre --genres --preset -j --json -o --output" ;;
    import) options="-h --help -V --version -o --output --encoding --delimiter --sheet --replace --eol" ;;
    export) options="-h --help -V --version -o --output --format" ;;
    *)
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "-h --help -V --version" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "check dump search import export" -- "$cur")
        fi
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}
complete -o filenames -F _tamvelor_cat tamvelor-cat
