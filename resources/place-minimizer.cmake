# cmake -DFROM=<launcher archive> -DTO=<its place in the program folder> -P place-minimizer.cmake
# Copies the minimizer's launcher archive into the program folder unless the same bytes are there
# already. A symbolic link at its place (earlier builds linked the system's archive there) is
# removed first: the copy must never write through it into the system's file.
if(IS_SYMLINK "${TO}")
  file(REMOVE "${TO}")
endif()
get_filename_component(_folder "${TO}" DIRECTORY)
file(MAKE_DIRECTORY "${_folder}")
file(COPY_FILE "${FROM}" "${TO}" ONLY_IF_DIFFERENT)
