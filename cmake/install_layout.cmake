# Where an install puts the game, relative to its prefix (/usr in the Debian package).
# The two programs and the window library stay side by side in a folder of their own,
# since the headless program opens the window build beside itself; the command on the
# PATH is a link to them (bin/chorechamp), and the content is in share/. The programs
# find the content from where they are (app/command_line.cpp), so an installed tree
# can be moved or unpacked anywhere.
set(CHORECHAMP_INSTALL_PROGRAM_DIR lib/chorechamp)
set(CHORECHAMP_INSTALL_CONTENT_DIR share/chorechamp)
file(RELATIVE_PATH CHORECHAMP_INSTALLED_CONTENT /${CHORECHAMP_INSTALL_PROGRAM_DIR} /${CHORECHAMP_INSTALL_CONTENT_DIR})
