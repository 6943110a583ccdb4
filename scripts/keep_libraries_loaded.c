/* Linked into every program of the sanitizer build (scripts/sanitize.sh), never into the
 * real one. The GL driver is a library that libGL loads at run time and unloads when the
 * display closes; memory the driver still holds at that point then looks leaked, and the
 * leak reports cannot even name the driver, whose code is gone. With unloading turned into
 * a no-op here, everything stays loaded until the process ends, so the leak check at exit
 * sees what the libraries really hold and names them. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
