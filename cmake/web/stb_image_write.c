/* The PNG writer's code for the browser build; natively Debian's libstb already holds it. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
