# Bash completion for gradecheck: its options, the words --color takes, and
# files. Needs nothing of bash-completion, and uses its _filedir where loaded.

_gradecheck_files()
{
    local cur=$1  # _filedir completes the caller's cur
    if declare -F _filedir >/dev/null; then
        _filedir
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

# The replies for a value given to OPTION: the words it takes, files, or
# nothing for a number or a column, which only the user knows.
_gradecheck_value()
{
    local option=$1 value=$2
    case $option in
        --color) mapfile -t COMPREPLY < <(compgen -W 'auto always never' -- "$value") ;;
        -o | --output) _gradecheck_files "$value" ;;
        *) COMPREPLY=() ;;
    esac
}

_gradecheck()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} i
    COMPREPLY=()

    # After "--" every word is a file.
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            _gradecheck_files "$cur"
            return
        fi
    done

    # With '=' in COMP_WORDBREAKS, as bash has it, "--color=al" comes as the
    # words "--color", "=" and "al"; without it, as one word.
    if [[ $cur == = && $prev == --* ]]; then
        _gradecheck_value "$prev" ""
        return
    fi
    if [[ $prev == = && COMP_CWORD -ge 2 && ${COMP_WORDS[COMP_CWORD - 2]} == --* ]]; then
        _gradecheck_value "${COMP_WORDS[COMP_CWORD - 2]}" "$cur"
        return
    fi
    if [[ $cur == --*=* ]]; then
        _gradecheck_value "${cur%%=*}" "${cur#*=}"
        local k
        for k in "${!COMPREPLY[@]}"; do
            COMPREPLY[k]="${cur%%=*}=${COMPREPLY[k]}"
        done
        return
    fi

    case $prev in
        --max-problems | --max-warnings | --columns | -o | --output)
            _gradecheck_value "$prev" "$cur"
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '- --json -q --quiet --max-problems --warnings-as-errors
            --max-warnings --color --color= --no-source --columns --fix -o --output --in-place -h --help
            -V --version --' -- "$cur")
        [[ ${COMPREPLY[*]} == *= ]] && compopt -o nospace 2>/dev/null
        return
    fi
    _gradecheck_files "$cur"
}

complete -F _gradecheck gradecheck
