#!/usr/bin/env bash
# The folders of src/ are layers, each including only itself and those below it:
#   platform < state < records < rules < display < computer < net < program
# (src/main.cpp, the program's entry, may include any). Qt is included only under
# src/platform/ and by src/main.cpp. Prints every include that breaks this and exits 1.
#   check_layers.sh SRC_DIR
set -euo pipefail
src="${1:?usage: check_layers.sh SRC_DIR}"
layers=(platform state records rules display computer net program)
rank() {
    local i
    for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
    echo -1
}
bad=0
while IFS= read -r file; do
    rel="${file#"$src"/}"
    folder="${rel%%/*}"
    [ "$folder" = "$rel" ] && continue  # src/main.cpp
    own=$(rank "$folder")
    if [ "$own" -lt 0 ]; then
        echo "$rel: the folder \"$folder\" is not a layer"
        bad=1
        continue
    fi
    while IFS= read -r inc; do
        target="${inc%%/*}"
        to=$(rank "$target")
        if [ "$to" -lt 0 ] || [ "$to" -gt "$own" ]; then
            echo "$rel includes \"$inc\": $folder may include only ${layers[*]:0:$((own + 1))}"
            bad=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
    if [ "$folder" != platform ] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
        echo "$rel includes Qt: only src/platform/ may"
        bad=1
    fi
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ "$bad" -eq 0 ] && echo "layers: $(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) | wc -l) files, no include runs upward"
exit "$bad"
