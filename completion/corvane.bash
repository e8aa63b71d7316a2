# Bash completion for corvane: its commands, the options of the program and of each command,
# the values of the options that take a fixed set, file names and serial ports.

_corvane_serial_ports()
{
    local cur="$1" port
    for port in /dev/ttyUSB* /dev/ttyACM* /dev/serial/by-id/*; do
        [[ -e $port && $port == "$cur"* ]] && COMPREPLY+=("$port")
    done
    # A port the patterns miss (a pseudo-terminal, a link to one) is still a file.
    if ((${#COMPREPLY[@]} == 0)); then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

_corvane()
{
    local commands="ports show save restore flash call configure register at"
    local global="--port --no-system-ports --speed --jobs --json --log --quick --no-quick --quiet --help --version"
    # The options that take the next word as their value.
    local valued="--port --speed --jobs --log --outside-line-prefix --call-waiting-prefix --switch
        --number1 --number2 --spid1 --spid2 --channel1 --channel2 --phone-port1 --phone-port2
        --mode --timeout --record"
    local cur="${COMP_WORDS[COMP_CWORD]}" prev=""
    ((COMP_CWORD > 0)) && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    # Bash splits --mode=v120 into three words: the value's option is the one before the "=".
    if [[ $cur == "=" ]]; then
        prev="${COMP_WORDS[COMP_CWORD - 1]}"
        cur=""
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        prev="${COMP_WORDS[COMP_CWORD - 2]}"
    fi
    COMPREPLY=()

    case "$prev" in
    --mode)
        mapfile -t COMPREPLY < <(compgen -W "mp mp+ ppp v120" -- "$cur")
        return
        ;;
    --channel[12] | --phone-port[12])
        mapfile -t COMPREPLY < <(compgen -W "on off" -- "$cur")
        return
        ;;
    --port)
        _corvane_serial_ports "$cur"
        return
        ;;
    --log | --record)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    esac
    [[ " $valued " == *[[:space:]]"$prev"[[:space:]]* && $prev == -* ]] && return

    # The command is the first word that is neither an option nor an option's value; the words
    # after it that are neither count as its arguments.
    local command="" arguments=0 i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word="${COMP_WORDS[i]}"
        if [[ $word == -* || $word == "=" ]]; then
            continue
        fi
        local before="${COMP_WORDS[i - 1]}"
        [[ $before == "=" ]] && before="${COMP_WORDS[i - 2]}"
        [[ $before == -* && " $valued " == *[[:space:]]"$before"[[:space:]]* ]] && continue
        if [[ -z $command ]]; then
            command="$word"
        else
            arguments=$((arguments + 1))
        fi
    done

    local own=""
    case "$command" in
    call) own="--outside-line-prefix --call-waiting-prefix" ;;
    configure)
        own="--auto --switch --number1 --number2 --spid1 --spid2 --channel1 --channel2
            --phone-port1 --phone-port2 --mode --test-call --no-save --timeout"
        ;;
    register) own="--record" ;;
    esac

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$global $own" -- "$cur")
        return
    fi
    case "$command" in
    "") mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur") ;;
    save | restore | flash)
        if ((arguments == 0)); then
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$global" -- "$cur")
        fi
        ;;
    # Their arguments are a number and command lines: nothing to offer.
    call | at) ;;
    *) mapfile -t COMPREPLY < <(compgen -W "$global $own" -- "$cur") ;;
    esac
}

complete -F _corvane corvane
