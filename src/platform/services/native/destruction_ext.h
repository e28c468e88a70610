/* The destruction extension's native layer: a C interface, so that it can live in a separate
   library and be bound by name. */
#ifndef RUBBLE_DESTRUCTION_EXT_H
#define RUBBLE_DESTRUCTION_EXT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Version as major * 10000 + minor * 100 + patch. */
int32_t rubble_dext_Version(void);
/* Seeds the layer's random sequence. */
void rubble_dext_setSeed(int32_t seed);
/* Next value of the random sequence (used by the chunk fracture). */
uint32_t rubble_dext_NextRandom(void);
/* An exported function by its short name ("Version", "setSeed", "NextRandom"), or null; cast it
   back to its own type before calling. */
typedef void (*rubble_dext_fn)(void);
rubble_dext_fn rubble_dext_Lookup(const char* name);

#ifdef __cplusplus
}
#endif

#endif
