# The shells' completion scripts, written by the program itself (mensurator --completion SHELL)
# so that they are what it prints, and installed where each shell looks for them: bash's
# completion loader, zsh's vendor functions, fish's vendor completions.
include(GNUInstallDirs)
set(MENSURATOR_COMPLETIONS ${PROJECT_BINARY_DIR}/completions)
set(completion_files)
foreach(shell_file "bash;mensurator" "zsh;_mensurator" "fish;mensurator.fish")
  list(GET shell_file 0 shell)
  list(GET shell_file 1 file)
  add_custom_command(
    OUTPUT ${MENSURATOR_COMPLETIONS}/${shell}/${file}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:mensurator> -DSHELL_NAME=${shell}
            -DOUTPUT=${MENSURATOR_COMPLETIONS}/${shell}/${file}
            -P ${PROJECT_SOURCE_DIR}/cmake/write_completion.cmake
    DEPENDS mensurator ${PROJECT_SOURCE_DIR}/cmake/write_completion.cmake
    COMMENT "Writing the ${shell} completion script"
    VERBATIM)
  list(APPEND completion_files ${MENSURATOR_COMPLETIONS}/${shell}/${file})
endforeach()
add_custom_target(completions ALL DEPENDS ${completion_files})

# Where each goes below the prefix (installed by install.cmake, with the other files).
set(MENSURATOR_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(MENSURATOR_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
set(MENSURATOR_FISH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
