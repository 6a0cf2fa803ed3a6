#!/bin/sh
# Lists every file of resources/ (but the .qrc itself) in resources/welcome.qrc under ":/wizard/".
cd "$(dirname "$0")/../resources" || exit 1
{
    echo '<RCC>'
    echo '    <qresource prefix="/wizard">'
    find . -type f ! -name '*.qrc' | sed 's|^\./||' | LC_ALL=C sort | while read -r f; do
        echo "        <file>$f</file>"
    done
    echo '    </qresource>'
    echo '</RCC>'
} > welcome.qrc
